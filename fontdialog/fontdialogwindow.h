#pragma once

#include "fontdialog/fontchoice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;

// The font dialog's window: face, style, size, underline and strike-out, colour and
// script of one font, with a sample. It reports the user's choice; what becomes of the
// font on OK is applyFontDialogResult's to decide.
class FontDialogWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FontDialogWindow(const FontRecord &font, QWidget *parent = nullptr);

    DialogChoice choice() const;

private slots:
    void faceChanged();
    void colorActivated(int index);
    void scriptActivated();
    void sizeEdited();
    void updateSample();

private:
    void fillFaces();
    void fillStyles();
    void fillSizes();
    void fillColors();
    void fillScripts(int preferredCharset, bool keepUnoffered);
    int addColorItem(TColor color, int position);
    int currentCharset() const;
    TColor currentColor() const;

    FontRecord m_opened;
    int m_openedSize = 0; // the size shown when the dialog opened
    bool m_colorPicked = false;
    bool m_scriptPicked = false;
    int m_lastColorIndex = 0;

    QListWidget *m_faces;
    QListWidget *m_styles;
    QComboBox *m_sizes;
    QCheckBox *m_strikeOut;
    QCheckBox *m_underline;
    QComboBox *m_colors;
    QComboBox *m_scripts;
    QLabel *m_sample;
    QDialogButtonBox *m_buttons;
};
