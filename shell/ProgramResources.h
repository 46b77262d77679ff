#pragma once

namespace queyu {

// Registers the program's compiled-in resources (styles and icons, under ":/"), which a static
// library must do by hand before the first use. Safe to call any number of times.
void initProgramResources();

} // namespace queyu
