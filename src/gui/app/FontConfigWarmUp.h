#pragma once

// The font configuration (its XML files and the font list) is read the first
// time any text is measured, a large part of the start. Start() reads it on a
// thread of its own while the application and the window are being built;
// Wait() is called before the first text is measured, so that the GUI thread
// finds it read. Without fontconfig in the process, both do nothing.
namespace FontConfigWarmUp {
void Start();
void Wait();
} // namespace FontConfigWarmUp
