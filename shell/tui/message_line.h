// The message line: every numbered message is shown on the bottom row and answered with a key.
#pragma once

// Shows "[nnn:ff] text <Press any key>" in the message colours and returns the answering key.
int showMessageLine(int number, int formulaNumber, const char* text);
