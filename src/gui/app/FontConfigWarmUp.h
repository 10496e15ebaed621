#pragma once

// The font configuration (its XML files and the font list) is read the first
// time any text is measured, a large part of the start. Start() reads it on a
// thread of its own while the application and the window are being built;
// after ApplicationReady() the same thread reads Qt's font list and the
// application font's families, which every thread shares. Wait() is called
// before the first text is measured, so that the GUI thread finds the
// configuration read; Finish() before the application is destroyed. Without
// fontconfig in the process, all do nothing.
namespace FontConfigWarmUp {
void Start();
void ApplicationReady();
void Wait();
void Finish();
} // namespace FontConfigWarmUp
