// The questions of the graph set-up dialog and the checks of their answers, for any front end.
#pragma once

// Where the questions are put and answered: the terminal's dialog window, or a script's lines.
// Each answer may instead leave the dialog (Esc on the terminal): false then.
class DialogAnswers {
 public:
  virtual ~DialogAnswers() = default;
  // Shows `prompt` at (row, 2) and reads a line answer after it into `out` (AnswerSize bytes).
  virtual bool answerLine(int row, const char* prompt, char* out) = 0;
  // Shows `prompt` at (row, 2) and reads a one-key answer at (row, col) into `key`.
  virtual bool answerKey(int row, int col, const char* prompt, int& key) = 0;
  // After a refused answer: true to ask again, false to end the command there.
  virtual bool askAgain() = 0;
};

// An answer line: 49 typed characters and the NUL.
inline constexpr int AnswerSize = 50;

// The four one-key answers and the number of good functions, as the plotting stage takes them.
struct GraphAnswers {
  int autoY = 0, square = 0, colour = 0, grid = 0;
  int good = 0;
};

// How the questions ended: answered, refused (after the messages, with inputState KeepText),
// or left by the user (graphSettings as they were before the first question).
enum class DialogEnd { Answered, Refused, Left };

// Asks for the functions, the X range, the Y range or square scales, colour and grid, and
// checks them, changing graphSettings as the answers come. A refused answer never stays in
// graphSettings: the next question, or the next graph command, offers what was there before.
DialogEnd askGraphQuestions(DialogAnswers& io, GraphAnswers& out);
