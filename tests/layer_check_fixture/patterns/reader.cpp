#include <QWidget>
#include "engine/life_plane.h"
