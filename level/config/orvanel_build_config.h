// What this program's records and classes hold. This is Orvanel's: the defaults as they are. A
// variant program puts a header of the same name ahead of this folder on its include path, and
// shared headers take it with <orvanel_build_config.h>, so that the include path decides.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

#include "orvanel_build_defaults.h"

#endif
