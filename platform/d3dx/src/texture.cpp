// D3DX texture creation: requests adapted to what the device offers, and textures from files.
#include <d3dx8.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Replaces a width or height that is missing, zero or D3DX_DEFAULT.
constexpr UINT kDefaultSize = 256;

// Decides which fallback list D3DXCheckTextureRequirements walks; a format not named here counts
// as opaque.
bool HasAlpha(D3DFORMAT f) {
  return f == D3DFMT_A8R8G8B8 || f == D3DFMT_A1R5G5B5 || f == D3DFMT_A4R4G4B4 || f == D3DFMT_A8 ||
         f == D3DFMT_A8R3G3B2;
}

// The larger side sets the length, down to 1 x 1: 256 x 64 takes eight halvings of 256, so nine
// levels.
UINT FullChain(UINT w, UINT h) {
  UINT n = 1;
  for (UINT s = std::max(w, h); s > 1; s >>= 1) ++n;
  return n;
}

// The adapter format the device runs in, or false when the device cannot say.
bool DeviceFormat(IDirect3DDevice8* device, IDirect3D8** d3d, D3DFORMAT* adapterFormat) {
  *d3d = nullptr;
  D3DDISPLAYMODE mode;
  if (FAILED(device->GetDisplayMode(&mode))) return false;
  // GetDirect3D hands over a reference, which D3DXCheckTextureRequirements releases once it has
  // chosen a format.
  if (FAILED(device->GetDirect3D(d3d)) || !*d3d) return false;
  *adapterFormat = mode.Format;
  return true;
}

// An A8R8G8B8 colour in one of the formats textures are filled in.
std::uint32_t Pack(std::uint32_t c, D3DFORMAT f) {
  std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF, a = c >> 24;
  // Narrow formats keep the top bits of a channel and drop the rest: 0xFFFF8040 in R5G6B5 is 31,
  // 32 and 8, packed as 0xFC08.
  switch (f) {
    case D3DFMT_R5G6B5:
      return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case D3DFMT_X1R5G5B5:
      return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    case D3DFMT_A1R5G5B5:
      // The single alpha bit is set from 128 upwards.
      return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    case D3DFMT_A4R4G4B4:
      return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
    case D3DFMT_X8R8G8B8:
      return c | 0xFF000000u;
    default:
      return c;
  }
}

// Zero marks a format that FillLevel must refuse. A format added here needs its own case in Pack,
// whose default hands the 32-bit colour back unchanged.
int BytesOf(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

// An image as A8R8G8B8 words, top row first.
struct Image {
  UINT width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};

// Half the size in each direction (never below 1), each texel the mean of its 2 x 2 block.
Image Halve(const Image& in) {
  Image out;
  out.width = std::max(1u, in.width / 2);
  out.height = std::max(1u, in.height / 2);
  out.argb.resize(std::size_t(out.width) * out.height);
  for (UINT y = 0; y < out.height; ++y) {
    for (UINT x = 0; x < out.width; ++x) {
      // The clamp matters for a side of 1, where both samples are the same texel. On an odd side
      // the last column or row has no part in the result: 5 wide becomes 2 wide from columns 0 to
      // 3.
      UINT x0 = std::min(2 * x, in.width - 1), x1 = std::min(2 * x + 1, in.width - 1);
      UINT y0 = std::min(2 * y, in.height - 1), y1 = std::min(2 * y + 1, in.height - 1);
      std::uint32_t t[4] = {in.argb[y0 * in.width + x0], in.argb[y0 * in.width + x1], in.argb[y1 * in.width + x0],
                            in.argb[y1 * in.width + x1]};
      std::uint32_t c = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds the mean to nearest: 0, 0, 1, 1 gives 4 / 4 = 1, where plain
        // division would give 0. Taking the channels one at a time keeps a sum from carrying into
        // its neighbour.
        std::uint32_t sum = 2;
        for (std::uint32_t v : t) sum += (v >> shift) & 0xFF;
        c |= (sum / 4) << shift;
      }
      out.argb[std::size_t(y) * out.width + x] = c;
    }
  }
  return out;
}

// Writes `image` into one level, scaled to the level's size by nearest texel.
HRESULT FillLevel(IDirect3DTexture8* texture, UINT level, const Image& image) {
  // Size and format are read back from the level itself, since the request may have been adapted
  // and need not match the image.
  D3DSURFACE_DESC desc;
  HRESULT hr = texture->GetLevelDesc(level, &desc);
  if (FAILED(hr)) return hr;
  int bpp = BytesOf(desc.Format);
  // Refused before the lock, so there is nothing to unlock on this path.
  if (bpp == 0) return D3DERR_WRONGTEXTUREFORMAT;
  D3DLOCKED_RECT locked;
  hr = texture->LockRect(level, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  for (UINT y = 0; y < desc.Height; ++y) {
    // Pitch can be larger than the width in bytes, so rows are found through it.
    BYTE* row = static_cast<BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch;
    // The product is taken in 64 bits so that it cannot overflow. As y stays below desc.Height, sy
    // stays below the image's height: row 63 of 64 reads row 98 of 100.
    UINT sy = UINT(std::uint64_t(y) * image.height / desc.Height);
    for (UINT x = 0; x < desc.Width; ++x) {
      UINT sx = UINT(std::uint64_t(x) * image.width / desc.Width);
      std::uint32_t v = Pack(image.argb[std::size_t(sy) * image.width + sx], desc.Format);
      std::memcpy(row + std::size_t(x) * bpp, &v, bpp);  // little-endian: the low bytes
    }
  }
  return texture->UnlockRect(level);
}

}  // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* pDevice, UINT* pWidth, UINT* pHeight, UINT* pNumMipLevels,
                                     DWORD Usage, D3DFORMAT* pFormat, D3DPOOL) {
  // The device is required; the four pointers may be null, and a null one gets the default here
  // and no result below.
  if (!pDevice) return D3DERR_INVALIDCALL;
  UINT w = pWidth && *pWidth != 0 && *pWidth != D3DX_DEFAULT ? *pWidth : kDefaultSize;
  UINT h = pHeight && *pHeight != 0 && *pHeight != D3DX_DEFAULT ? *pHeight : kDefaultSize;
  D3DFORMAT format = pFormat && *pFormat != D3DFMT_UNKNOWN && UINT(*pFormat) != D3DX_DEFAULT ? *pFormat
                                                                                             : D3DFMT_A8R8G8B8;
  IDirect3D8* d3d = nullptr;
  D3DFORMAT adapter = D3DFMT_UNKNOWN;
  // When the device cannot name its format, the check is skipped and the requested format stands.
  if (DeviceFormat(pDevice, &d3d, &adapter)) {
    auto offered = [&](D3DFORMAT f) {
      return SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapter, Usage, D3DRTYPE_TEXTURE, f));
    };
    if (!offered(format)) {
      // The nearest offered format: keep alpha when the request had it, then the most bits.
      static const D3DFORMAT kWithAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                             D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5};
      static const D3DFORMAT kOpaque[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
                                          D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
      const D3DFORMAT* list = HasAlpha(format) ? kWithAlpha : kOpaque;
      // The first match wins. A8R8G8B8 falls back to A1R5G5B5 before X8R8G8B8, because keeping
      // alpha ranks above colour depth. If nothing on the list is offered, the request stays as it
      // was.
      for (int i = 0; i < 6; ++i) {
        if (offered(list[i])) {
          format = list[i];
          break;
        }
      }
    }
  }
  if (d3d) d3d->Release();
  UINT full = FullChain(w, h);
  // A request beyond the full chain is cut to it: 20 levels for 256 x 256 become 9.
  UINT levels = pNumMipLevels && *pNumMipLevels != 0 && *pNumMipLevels != D3DX_DEFAULT
                    ? std::min(*pNumMipLevels, full)
                    : full;
  if (pWidth) *pWidth = w;
  if (pHeight) *pHeight = h;
  if (pFormat) *pFormat = format;
  if (pNumMipLevels) *pNumMipLevels = levels;
  return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture) {
  if (!pDevice || !ppTexture) return D3DERR_INVALIDCALL;
  // The parameters are this function's own copies, so they are adapted in place and the caller's
  // values stay untouched.
  HRESULT hr = D3DXCheckTextureRequirements(pDevice, &Width, &Height, &MipLevels, Usage, &Format, Pool);
  if (FAILED(hr)) return hr;
  return pDevice->CreateTexture(Width, Height, MipLevels, Usage, Format, Pool, ppTexture);
}

namespace {

HRESULT LoadTexture(IDirect3DDevice8* pDevice, LPCSTR pSrcFile, IDirect3DTexture8** ppTexture) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four bytes a pixel whatever the file holds, while channels still
  // reports the file's own count, which picks the format below.
  unsigned char* rgba = stbi_load(pSrcFile, &w, &h, &channels, 4);
  if (!rgba) return D3DXERR_INVALIDDATA;
  Image image;
  image.width = UINT(w);
  image.height = UINT(h);
  image.argb.resize(std::size_t(image.width) * image.height);
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    // Bytes R, G, B, A become one word with alpha on top: FF 80 40 C0 turns into 0xC0FF8040.
    image.argb[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);

  // Grey + alpha and RGBA images keep their alpha; the rest need none.
  D3DFORMAT format = (channels == 2 || channels == 4) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  IDirect3DTexture8* texture = nullptr;
  // The size and format may come back different from those asked for; FillLevel copes by scaling
  // and packing to what each level reports.
  HRESULT hr = D3DXCreateTexture(pDevice, image.width, image.height, D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED,
                                 &texture);
  if (FAILED(hr)) return hr;
  if (!texture) return D3DERR_INVALIDCALL;
  DWORD levels = texture->GetLevelCount();
  // Halve allocates. Running out of memory is caught here, where the texture can still be
  // released, and not left to the outer handler, which does not know of it.
  try {
    for (DWORD level = 0; level < levels && SUCCEEDED(hr); ++level) {
      // Each level is made from the one before, so the image shrinks in step with the chain and
      // the full-size copy is gone after level 0.
      if (level > 0) image = Halve(image);
      hr = FillLevel(texture, level, image);
    }
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  }
  // The caller's pointer is written on success alone; a partly filled texture is dropped.
  if (FAILED(hr)) {
    texture->Release();
    return hr;
  }
  *ppTexture = texture;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* pDevice, LPCSTR pSrcFile, IDirect3DTexture8** ppTexture) {
  if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
  try {
    return LoadTexture(pDevice, pSrcFile, ppTexture);
  } catch (const std::bad_alloc&) {  // no exception leaves a Direct3D-style call
    return E_OUTOFMEMORY;
  }
}
