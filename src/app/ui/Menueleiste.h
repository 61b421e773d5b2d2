#pragma once
// The two menu bars of the program, one instance each for the whole run:
//   Menueleiste1()  "Menüleiste1", the main bar (chart, birth-data, transit search
//                   and every window without a bar of its own); its items are
//                   registered in MenuRegistry under their names
//   Menueleiste2()  "Menüleiste2", the bar of the text windows
// A window shows a bar with setMenuBar(Menueleiste1().createMenuBar(this)).
// Chosen entries go to MenuDispatcher. Needs a QApplication; the bars are
// deleted with it.

class MenuBarModel;

MenuBarModel& Menueleiste1();
MenuBarModel& Menueleiste2();
