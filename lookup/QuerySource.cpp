#include "QuerySource.h"
