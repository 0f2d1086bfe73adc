#pragma once
namespace tw {
// The sanctuary's components and its harness state ("sanctuary").
void RegisterSanctuaryComponents();
}  // namespace tw
