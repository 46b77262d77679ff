// Placeholder until the HTTP transfer layer lands.
#include "QueryRunner.h"
