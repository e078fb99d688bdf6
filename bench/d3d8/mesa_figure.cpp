#include "mesa_figure.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

namespace bench_d3d8 {

struct MesaFigure::Gl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0, colour = 0, depth = 0;
  std::vector<GLuint> textures, buffers;
};

namespace {

std::string EglFailure(const char* call) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", call, unsigned(eglGetError()));
  return text;
}

// Direct3D's clip space to OpenGL's, in OpenGL's column-major order. x + w/W and -y + w/H put
// Direct3D's pixel centres (whole screen coordinates) on OpenGL's (at +0.5) and make row 0 of
// the framebuffer the top row, so that llvmpipe's top-left fill rule is Direct3D's and the
// frame reads back without a flip; 2z - w maps depth 0..1 onto OpenGL's -1..1.
void LoadClipFixUp(int width, int height) {
  const GLfloat f[16] = {1,  0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.0f / float(width), 1.0f / float(height),
                         -1, 1};
  glLoadMatrixf(f);
}

}  // namespace

MesaFigure::MesaFigure(const Scene& scene) : scene_(scene), gl_(new Gl) {}

std::unique_ptr<MesaFigure> MesaFigure::Create(const Scene& scene, std::string* error) {
  // Mesa reads these when EGL loads its driver: software rendering, and llvmpipe of the two.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  std::unique_ptr<MesaFigure> m(new MesaFigure(scene));
  Gl& g = *m->gl_;
  g.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (g.display == EGL_NO_DISPLAY) {
    *error = EglFailure("eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA)");
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(g.display, &major, &minor)) {
    *error = EglFailure("eglInitialize");
    g.display = EGL_NO_DISPLAY;
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = EglFailure("eglBindAPI(EGL_OPENGL_API)");
    return nullptr;
  }
  // No config and no surface: everything is drawn into the framebuffer object below.
  g.context = eglCreateContext(g.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
  if (g.context == EGL_NO_CONTEXT) {
    *error = EglFailure("eglCreateContext");
    return nullptr;
  }
  if (!eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g.context)) {
    *error = EglFailure("eglMakeCurrent without a surface");
    return nullptr;
  }
  const GLubyte* renderer = glGetString(GL_RENDERER);
  m->renderer_ = renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "";
  if (m->renderer_.find("llvmpipe") == std::string::npos) {
    *error = "the OpenGL context is not llvmpipe but \"" + m->renderer_ + "\"";
    return nullptr;
  }

  const int w = scene.width, h = scene.height;
  glGenFramebuffers(1, &g.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  glGenRenderbuffers(1, &g.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, g.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colour);
  glGenRenderbuffers(1, &g.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the RGBA8 + DEPTH_COMPONENT16 framebuffer is not complete";
    return nullptr;
  }
  glViewport(0, 0, w, h);
  glDepthRange(0, 1);
  glDisable(GL_DITHER);
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // Direct3D's default ZFUNC; a redraw at the same depth passes
  // With row 0 on top, a triangle clockwise on screen is counter-clockwise in OpenGL's window
  // coordinates: front. So Direct3D's CCW culling is GL_BACK and its CW culling GL_FRONT.
  glFrontFace(GL_CCW);
  glColor4f(1, 1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  LoadClipFixUp(w, h);
  glMultMatrixf(scene.proj);  // row-major row-vector arrays are OpenGL's column-major arrays

  for (const auto& texels : scene.textures) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The texels are 0xAARRGGBB words: bytes B,G,R,A in memory. Level 0 only, as the device samples.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g.textures.push_back(t);
  }
  for (const auto& group : scene.groups) {
    std::vector<SceneVertex> v;
    for (const auto& p : group.primitives) v.insert(v.end(), p.v, p.v + (p.quad ? 4 : 3));
    GLuint b = 0;
    glGenBuffers(1, &b);
    glBindBuffer(GL_ARRAY_BUFFER, b);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(SceneVertex)), v.data(), GL_STATIC_DRAW);
    g.buffers.push_back(b);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  if (glGetError() != GL_NO_ERROR) {
    *error = "setting up the scene raised an OpenGL error";
    return nullptr;
  }
  return m;
}

MesaFigure::~MesaFigure() {
  Gl& g = *gl_;
  if (g.context != EGL_NO_CONTEXT) {
    if (!g.buffers.empty()) glDeleteBuffers(GLsizei(g.buffers.size()), g.buffers.data());
    if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
    if (g.framebuffer != 0) glDeleteFramebuffers(1, &g.framebuffer);
    if (g.colour != 0) glDeleteRenderbuffers(1, &g.colour);
    if (g.depth != 0) glDeleteRenderbuffers(1, &g.depth);
    eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(g.display, g.context);
  }
  if (g.display != EGL_NO_DISPLAY) eglTerminate(g.display);
}

void MesaFigure::Draw() {
  const Gl& g = *gl_;
  const std::uint32_t c = scene_.clear;
  glClearColor(float(c >> 16 & 0xFF) / 255, float(c >> 8 & 0xFF) / 255, float(c & 0xFF) / 255,
               float(c >> 24) / 255);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  for (std::size_t i = 0; i < scene_.groups.size(); ++i) {
    const SceneGroup& group = scene_.groups[i];
    glLoadMatrixf(scene_.view);
    glMultMatrixf(group.world);  // view x world in OpenGL's order: v * world * view
    glBindBuffer(GL_ARRAY_BUFFER, g.buffers[i]);
    glVertexPointer(3, GL_FLOAT, sizeof(SceneVertex), nullptr);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SceneVertex), reinterpret_cast<const void*>(3 * sizeof(float)));
    GLint start = 0;
    for (const ScenePrimitive& p : group.primitives) {
      glPolygonMode(GL_FRONT_AND_BACK, p.wire ? GL_LINE : GL_FILL);
      if (p.cullCw || p.cullCcw) {
        glEnable(GL_CULL_FACE);
        glCullFace(p.cullCw ? GL_FRONT : GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);  // SELECTARG1 of TEXTURE
      glShadeModel(GL_FLAT);
      if (p.textured && p.texture >= 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, g.textures[std::size_t(p.texture)]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      } else {
        glDisable(GL_TEXTURE_2D);
      }
      const GLint count = p.quad ? 4 : 3;
      glDrawArrays(p.quad ? GL_TRIANGLE_STRIP : GL_TRIANGLES, start, count);
      start += count;
    }
  }
  glFinish();
}

std::vector<std::uint32_t> MesaFigure::Pixels() const {
  std::vector<std::uint32_t> px(std::size_t(scene_.width) * std::size_t(scene_.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, scene_.width, scene_.height, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
  for (std::uint32_t& p : px) p &= 0xFFFFFF;
  return px;
}

}  // namespace bench_d3d8
