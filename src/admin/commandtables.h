#pragma once

#include "admin/commandline.h"

#include <vector>

namespace stokdepo::admin {

// The commands by subject, each with its table of options; commands() lists them in this order.
std::vector<CommandSpec> companyCommands(); // init, company add, user add, demo, migrate, templates
std::vector<CommandSpec> stockCommands();   // stock search, recost, voucher add, delete, list and lines
std::vector<CommandSpec> reportCommands();  // report (a layout, or a user SQL report)
std::vector<CommandSpec> bookCommands();    // backup, restore, year-end, totals

} // namespace stokdepo::admin
