#include "app/settings.h"

namespace morvel {

// FIXME: the settings file morvel.ini is not read or written yet; until it is, every run
// starts with the built-in defaults and keeps nothing.
void load_settings() {}
void save_settings() {}

}  // namespace morvel
