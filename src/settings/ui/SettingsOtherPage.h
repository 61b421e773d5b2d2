#pragma once
// The page "Sonstiges" of the settings window: the four help web addresses
// with the buttons that open them, the folder rows (database path shown only,
// backups, AAF files) and the signature.
//
// A web address takes effect when its field is left and is stored by
// "Speichern" (store(), with the signature); a folder takes effect when its
// field is left or a folder is chosen. A button opens only an http, https or
// mailto address (LinkingLabel::openableUrl); anything else opens nothing.

#include "settings/SettingsPage.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class SettingsOtherPage : public QWidget, public SettingsPage {
    Q_OBJECT
public:
    using ChooseFolder = std::function<QString(const QString& title, const QString& prompt, const QString& start)>;

    SettingsOtherPage(ChooseFolder chooseFolder, QWidget* parent = nullptr);

    // The window's open step: the web fields from the stored list Pfade
    // (elements 0..3), the folders and the signature from their settings.
    void load(const ChartState& state);
    // The web fields into their globals and Pfade 0..3, the signature into
    // ownerSignature.
    void store(ChartState& state) override;

    // The web buttons (0 places, 1 time zones, 2 summer times, 3 country codes).
    void webButton_Action(int index);
    void BtnBkpPfad_Action();
    void BtnAAFPfad_Action();

    // Controls, named as in the window design.
    QLineEdit* WebOrte() const { return m_web.value(0); }
    QLineEdit* WebZeitZonen() const { return m_web.value(1); }
    QLineEdit* WebSommerZeiten() const { return m_web.value(2); }
    QLineEdit* WebLaenderAbk() const { return m_web.value(3); }
    QPushButton* BtnOrte() const { return m_webButtons.value(0); }
    QPushButton* BtnZZ() const { return m_webButtons.value(1); }
    QPushButton* BtnSZ() const { return m_webButtons.value(2); }
    QPushButton* BtnLand() const { return m_webButtons.value(3); }
    QLineEdit* DbPfad() const { return m_DbPfad; }
    QPushButton* BtnDbPfad() const { return m_BtnDbPfad; }
    QLineEdit* BkupPfad() const { return m_BkupPfad; }
    QPushButton* BtnBkpPfad() const { return m_BtnBkpPfad; }
    QLineEdit* AAFPfad() const { return m_AAFPfad; }
    QPushButton* BtnAAFPfad() const { return m_BtnAAFPfad; }
    QLineEdit* SignatureFld() const { return m_SignatureFld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void webField_LostFocus(int index);
    void chooseInto(
        QLineEdit* field, QString& setting, const QString& title, const QString& prompt, const QString& start);

    ChooseFolder m_chooseFolder;
    QList<QLineEdit*> m_web;
    QList<QPushButton*> m_webButtons;
    QLineEdit* m_DbPfad = nullptr;
    QPushButton* m_BtnDbPfad = nullptr;
    QLineEdit* m_BkupPfad = nullptr;
    QPushButton* m_BtnBkpPfad = nullptr;
    QLineEdit* m_AAFPfad = nullptr;
    QPushButton* m_BtnAAFPfad = nullptr;
    QLineEdit* m_SignatureFld = nullptr;
};
