// Export marker of the module: what the host may reach by name in libPaxdrel.so.
#pragma once

#define PAXDREL_EXPORT __attribute__((visibility("default")))
