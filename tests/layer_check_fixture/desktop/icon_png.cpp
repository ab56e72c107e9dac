#include "e2e/support/screen.h"
#include "app/program_icon.h"
#include <QPainter>
