#pragma once
// The open procedure of the treasurer's return files (TRACCPAGINC).

namespace corvan::treasury {

void RegisterReturnFileForms();

} // namespace corvan::treasury
