#pragma once
// The text-info browser: a narrow panel beside the chart window listing the
// interpretation texts (the folder "Konstellationen" of the interpretation
// text folder) with their sub-folders as expandable rows, read when a row is
// expanded. A text opens in a new text window by a double-click or
// "anzeigen". The folder button lists another folder while the panel is open.
// Only "«" closes it (the chart window docks and closes it too); it keeps no
// position. Flg_Info is set while it is open.

#include "app/ui/AppWindow.h"

#include <QString>

struct AppContext;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class Info : public AppWindow {
    Q_OBJECT
public:
    explicit Info(AppContext& ctx, QWidget* parent = nullptr);

    // The folder whose entries form the top level.
    QString dlgpfad() const { return m_folder; }
    // The path of the row clicked last.
    QString txtpfad() const { return m_clicked; }

    // Lists `folder` from the top (the folder button's choice).
    void showFolder(const QString& folder);
    void selectFolderDialogBtn_Action();
    void BtnClose_Action();
    void BtnZeigeText_Action();
    // Opens the file of a row in a new text window (folders: nothing).
    void opentxtfile(const QString& path);

private:
    // Reads the folder of `parent` (the top level when null) into its rows,
    // the date texts seen from the context's today.
    void readInto(QTreeWidgetItem* parent, const QString& folder);

    QPushButton* selectFolderDialogBtn = nullptr;
    QTreeWidget* arrayList = nullptr;
    QToolButton* BtnClose = nullptr;
    QPushButton* BtnZeigeText = nullptr;

    AppContext& m_ctx;
    QString m_folder;
    QString m_clicked;
};
