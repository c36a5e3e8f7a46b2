// Where the panes and lines sit on a screen of a given size (80 x 24 and larger).
#pragma once

// The layout for one screen size. At 80 x 25 it is the reference layout: formula pane rows
// 1-22, input line row 23, message line row 24, up to 20 functions and 21 variables listed.
// Extra rows go to the formula pane and the side panes; extra columns to the formula pane
// view, the function pane and the input and message lines, while the variable pane keeps
// its 35 columns at the right edge. The pop-up boxes keep their 80 x 25 sizes, centred.
struct ScreenGeometry {
  int rows = 25;
  int cols = 80;
  int formulaRows = 22;    // formula pane rows, from screen row 1
  int viewCols = 78;       // formula pane view and function list, from column 1
  int resultRoom = 73;     // a result goes on its own line when it would end beyond this column
  int inputRow = 23;       // the prompt and the input line
  int inputViewCols = 74;  // the input line from column 5
  int messageRow = 24;     // the message line, memory display and key legend
  int messageCols = 78;
  int functionCap = 20;    // functions listed at most
  int functionPaneRows = 22;
  int variableCap = 21;    // variables listed at most
  int variablePaneRows = 23;
  int variableLeft = 45;
  int minFormulaBottom = 10;  // the lowest formula that may stand at the bottom row
  int popupTop = 0;        // where the 80 x 25 area of the pop-up boxes begins
  int popupLeft = 0;
};

// A pop-up box: its rows and columns, and where it stands in the centred 80 x 25 area.
struct PopupBox {
  int rows;
  int cols;
  int row;
  int col;
};
inline constexpr PopupBox TitleBox{25, 80, 0, 0};
inline constexpr PopupBox FunctionListBox{23, 63, 0, 15};
inline constexpr PopupBox HelpBox{24, 74, 0, 3};
inline constexpr PopupBox DemoBox{7, 55, 7, 19};
inline constexpr PopupBox GraphDialogBox{10, 60, 7, 19};

// The layout of a rows x cols screen; sizes below 80 x 24 are taken as 80 x 24.
ScreenGeometry geometryFor(int rows, int cols);

// The layout the screen is drawn in now; set by setUpScreen and at each change of size.
extern ScreenGeometry geometry;
