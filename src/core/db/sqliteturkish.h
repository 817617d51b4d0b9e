#pragma once

struct sqlite3;

namespace stokdepo {

// Gives an open SQLite connection what SQLite lacks for Turkish text: the collation "TURKCE" and the
// case-folding functions TR_UPPER and TR_LOWER (i/İ, ı/I). Registered per connection, never named in
// the schema, so the files stay usable with standard SQLite tools.
void registerTurkishTextSupport(sqlite3 *connection);

} // namespace stokdepo
