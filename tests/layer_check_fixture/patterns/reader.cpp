#include <QWidget>
#include "engine/life_plane.h"
#include "fuzz/fuzz_support.h"
