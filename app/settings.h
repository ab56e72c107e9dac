#pragma once
// The settings that survive a restart, read once at start-up and written once at the end.

namespace morvel {

void load_settings();
void save_settings();

}  // namespace morvel
