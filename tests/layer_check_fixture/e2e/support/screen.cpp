#include "platform/core/core.h"
#include "desktop/icon.h"
#include <QImage>
