#pragma once
// Parts of the movements module declared in files of their own.

namespace corvan::db {
class Module;
}

namespace corvan::db::movements {

void DeclareDraftTemplates(Module& m);

} // namespace corvan::db::movements
