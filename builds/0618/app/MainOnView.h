// What Orvanel-0618 keeps of an earlier level: the mesh on view goes on spinning from the list
// it was picked in until the next pick, so a later open keeps that list and the texture set its
// buffers draw with. Null while the mesh on view (if any) belongs to the current level.
#pragma once

#include "trMesh.h"
#include "trTextura.h"

extern Lista_Mesh* gListOnView;
extern trTextura* gTexturesOnView;
