#pragma once
// The main window until the chart window is built: an empty document window
// with the main menu bar, so the menus, the About window and the quit sequence
// can be used. The chart window registered in slot Horoskop replaces it.

#include <QMainWindow>

class PlaceholderWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PlaceholderWindow(QWidget* parent = nullptr);
};
