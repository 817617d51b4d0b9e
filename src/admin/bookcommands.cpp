// A company's books as a whole: backup, restore, year-end.

#include "admin/adminsupport.h"
#include "admin/commandtables.h"

namespace stokdepo::admin {

std::vector<CommandSpec> bookCommands() { return {}; }

} // namespace stokdepo::admin
