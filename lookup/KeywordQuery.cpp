// Placeholder until the HTTP transfer layer lands.
#include "KeywordQuery.h"
