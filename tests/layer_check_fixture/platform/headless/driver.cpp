#include "platform/core/internal/names.h"
