#pragma once

namespace Korvo3D {

// Sets ENet up once per process (it stays for the process's life); false when it could not be.
bool StartEnet();

} // namespace Korvo3D
