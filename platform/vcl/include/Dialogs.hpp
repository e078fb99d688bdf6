// The unit Dialogs of the class library: all of it is in <vcl.h>.
#pragma once
#include <vcl.h>
