// The class library: include this one header.
#pragma once

#include <windows.h>

#include "vcl/system.h"
#include "vcl/sysutils.h"
#include "vcl/classes.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
