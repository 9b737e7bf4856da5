// The framework's message box: modal, OK only, titled with the program's name.
#pragma once

#include <string>
#include <vector>

// Shows `text` and waits until the player closes the box. Returns the button pressed
// (IDOK). Window messages of the program go on being dispatched while it is open.
int AfxMessageBox(const std::string& text);

// Called with the text of every box before it shows (the programs' support log).
using MessageBoxWitness = void (*)(const std::string& text);
void SetMessageBoxWitness(MessageBoxWitness witness);

// Component-test seam: while recording, boxes are not shown; their texts are collected
// and every box answers OK at once.
namespace MessageBoxRecorder {
void Start();
void Stop();
// The texts recorded since Start, oldest first.
const std::vector<std::string>& Texts();
}
