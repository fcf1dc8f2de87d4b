/*
 * Builds the font dialog's window from the opened font and reads its controls back as a choice.
 * The constructor fills the lists first and connects signals afterwards; from then on a change in
 * a control ends in a redrawn sample, which goes through the same applyFontDialogResult as the
 * final result. The opened font is kept unchanged beside the controls, so that untouched settings
 * can be told from chosen ones. Two flags record whether a colour or a script was confirmed by the
 * user, and the last valid colour row is remembered for a cancelled colour dialog.
 */
#include "fontdialog/fontdialogwindow.h"

#include "fontdialog/fontscripts.h"
#include "platform/muldiv.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {
// Suggestions for the drop-down only; the box also takes typed sizes up to kLargestSize.
constexpr int kUsualSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The largest size the Windows font dialog accepts.
constexpr int kLargestSize = 1638;

struct StyleEntry
{
    const char *label;
    bool bold;
    bool italic;
};

// The row in the style list is the index into this table: fillStyles adds the entries in this
// order, and choice() and styleRow rely on it.
constexpr StyleEntry kStyles[] = {
    {"標準", false, false},
    {"斜体", false, true},
    {"太字", true, false},
    {"太字 斜体", true, true},
};

// A colour with a name shows its Japanese name; any other, which the user mixed, its value.
QString colorItemLabel(TColor color)
{
    if (const std::optional<QString> label = colorLabel(color))
        return *label;
    return QStringLiteral("カスタム (%1)").arg(toQColor(color, QPalette()).name().toUpper());
}

// The size a font record shows as. A cell height or the default height has no size of
// its own, so it shows the size of the font actually drawn.
int shownSize(const FontRecord &font)
{
    if (font.height < 0)
        return font.size();
    const QFontInfo drawn(font.toQFont());
    // Pixels to points: 16 pixels at 96 per inch give 16 * 72 / 96 = 12. At least 1, the smallest
    // size the box accepts.
    return qMax(1, MulDiv(drawn.pixelSize(), 72, font.pixelsPerInch));
}

int styleRow(int style)
{
    // The four rows cover each pairing of bold and italic, so one of them matches. bool() reduces
    // a style bit to true or false; compared as a number, a bit other than 1 would not equal true.
    for (int row = 0; row < int(std::size(kStyles)); ++row)
        if (kStyles[row].bold == bool(style & fsBold)
            && kStyles[row].italic == bool(style & fsItalic))
            return row;
    return 0;
}
} // namespace

FontDialogWindow::FontDialogWindow(const FontRecord &font, QWidget *parent)
    : QDialog(parent),
      m_opened(font),
      m_openedSize(shownSize(font)),
      m_faces(new QListWidget),
      m_styles(new QListWidget),
      m_sizes(new QComboBox),
      m_strikeOut(new QCheckBox(QStringLiteral("取り消し線"))),
      m_underline(new QCheckBox(QStringLiteral("下線"))),
      m_colors(new QComboBox),
      m_scripts(new QComboBox),
      m_sample(new QLabel),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(QStringLiteral("フォント"));
    m_faces->setObjectName(QStringLiteral("faceList"));
    m_styles->setObjectName(QStringLiteral("styleList"));
    m_sizes->setObjectName(QStringLiteral("sizeBox"));
    m_strikeOut->setObjectName(QStringLiteral("strikeOutBox"));
    m_underline->setObjectName(QStringLiteral("underlineBox"));
    m_colors->setObjectName(QStringLiteral("colorBox"));
    m_scripts->setObjectName(QStringLiteral("scriptBox"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_buttons->setObjectName(QStringLiteral("buttons"));

    // Faces come before scripts, because fillScripts asks which character sets the selected face
    // has. No signal is connected yet, so filling the lists runs none of the slots.
    fillFaces();
    fillStyles();
    fillSizes();
    m_strikeOut->setChecked(font.style & fsStrikeOut);
    m_underline->setChecked(font.style & fsUnderline);
    fillColors();
    fillScripts(font.charset, true);

    // Sample of a fixed size: a large font is clipped rather than growing the dialog.
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFixedSize(240, 64);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    auto *faceLabel = new QLabel(QStringLiteral("フォント"));
    auto *styleLabel = new QLabel(QStringLiteral("スタイル"));
    auto *sizeLabel = new QLabel(QStringLiteral("サイズ"));
    // Inside the constructor this local and scriptLabel below hide the functions of the same
    // names, which give the list items their texts.
    auto *colorLabel = new QLabel(QStringLiteral("色"));
    auto *scriptLabel = new QLabel(QStringLiteral("文字セット"));
    faceLabel->setBuddy(m_faces);
    styleLabel->setBuddy(m_styles);
    sizeLabel->setBuddy(m_sizes);
    colorLabel->setBuddy(m_colors);
    scriptLabel->setBuddy(m_scripts);

    auto *lists = new QGridLayout;
    lists->addWidget(faceLabel, 0, 0);
    lists->addWidget(styleLabel, 0, 1);
    lists->addWidget(sizeLabel, 0, 2);
    lists->addWidget(m_faces, 1, 0);
    lists->addWidget(m_styles, 1, 1);
    lists->addWidget(m_sizes, 1, 2, Qt::AlignTop);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 1);

    auto *effects = new QGroupBox(QStringLiteral("文字飾り"));
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(m_colors);
    effectsLayout->addStretch();

    auto *sampleBox = new QGroupBox(QStringLiteral("サンプル"));
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto *right = new QVBoxLayout;
    right->addWidget(sampleBox);
    right->addWidget(scriptLabel);
    right->addWidget(m_scripts);
    right->addStretch();

    auto *lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addLayout(right);

    // The widgets were made without a parent; putting the layouts together on the dialog makes
    // them its children, which it then deletes.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(lower);
    layout->addWidget(m_buttons);

    // Connected after the filling: faceChanged would otherwise run while the script list is still
    // being prepared.
    connect(m_faces, &QListWidget::currentRowChanged, this, &FontDialogWindow::faceChanged);
    connect(m_styles, &QListWidget::currentRowChanged, this, &FontDialogWindow::updateSample);
    // Reports typed text as well as a size taken from the drop-down, so one slot serves both.
    connect(m_sizes, &QComboBox::editTextChanged, this, &FontDialogWindow::sizeEdited);
    connect(m_strikeOut, &QCheckBox::toggled, this, &FontDialogWindow::updateSample);
    connect(m_underline, &QCheckBox::toggled, this, &FontDialogWindow::updateSample);
    // Only a confirmed selection counts as picking, not a list refilled for a new face.
    connect(m_colors, &QComboBox::activated, this, &FontDialogWindow::colorActivated);
    connect(m_scripts, &QComboBox::activated, this, &FontDialogWindow::scriptActivated);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    updateSample();
    m_faces->setFocus();
}

DialogChoice FontDialogWindow::choice() const
{
    DialogChoice choice;
    if (const QListWidgetItem *item = m_faces->currentItem())
        choice.face = item->text();
    // Compared with the size shown at the start, not with the record's height. A font given by
    // cell height may show as 12; if the box still says 12, no size is passed on and the cell
    // height survives. Typing another size and then 12 again counts as unchanged too.
    const int size = m_sizes->currentText().toInt();
    if (size != m_openedSize)
        choice.size = size;
    // currentRow is -1 when nothing is selected; that counts as the first row, regular.
    const StyleEntry &style = kStyles[qMax(0, m_styles->currentRow())];
    choice.weight = style.bold ? 700 : 400;
    choice.italic = style.italic;
    choice.underline = m_underline->isChecked();
    choice.strikeOut = m_strikeOut->isChecked();
    choice.charset = currentCharset();
    choice.color = currentColor();
    choice.colorPicked = m_colorPicked;
    choice.scriptPicked = m_scriptPicked;
    return choice;
}

void FontDialogWindow::fillFaces()
{
    QStringList qtFamilies;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            qtFamilies.append(family);
    QStringList families = uniqueFamilies(qtFamilies);
    // The face the dialog opens on is listed even when it is only a substituted name.
    QString current = m_opened.name;
    // Tried under its own name and without the foundry, since the list holds plain names: an
    // opened "P052 [urw]" finds "P052".
    const auto listed = std::find_if(families.cbegin(), families.cend(), [&](const QString &f) {
        return sameFaceName(f, current) || sameFaceName(f, plainFamilyName(current));
    });
    // Takes over the list's spelling, because indexOf below compares exactly while sameFaceName
    // ignores case.
    if (listed != families.cend())
        current = *listed;
    else if (!current.isEmpty())
        families.append(current);
    families.sort(Qt::CaseInsensitive);

    m_faces->addItems(families);
    // Looked up after sorting, which moves the rows. With an empty list the result is -1, and
    // there is still no current item after the next line.
    const int row = int(families.indexOf(current));
    m_faces->setCurrentRow(qMax(0, row));
    if (m_faces->currentItem())
        m_faces->scrollToItem(m_faces->currentItem(), QAbstractItemView::PositionAtTop);
}

void FontDialogWindow::fillStyles()
{
    for (const auto &style : kStyles)
        m_styles->addItem(QString::fromUtf8(style.label));
    m_styles->setCurrentRow(styleRow(m_opened.style));
}

void FontDialogWindow::fillSizes()
{
    m_sizes->setEditable(true);
    // Without this, pressing Enter on a typed size would add it to the list.
    m_sizes->setInsertPolicy(QComboBox::NoInsert);
    for (const int size : kUsualSizes)
        m_sizes->addItem(QString::number(size));
    // sizeEdited asks this validator, through the line edit, whether OK may be pressed.
    m_sizes->setValidator(new QIntValidator(1, kLargestSize, m_sizes));
    // Wide enough for every size it accepts, not only the listed ones of two digits: a
    // fitted 107 must not read "07".
    m_sizes->setMinimumContentsLength(int(QString::number(kLargestSize).size()));
    m_sizes->setEditText(QString::number(m_openedSize));
}

// The swatch is painted with the colour as the dialog's palette resolves it, while the item stores
// the TColor itself, which currentColor and findData read back. Returns the row so that callers
// can select it.
int FontDialogWindow::addColorItem(TColor color, int position)
{
    QPixmap swatch(16, 12);
    swatch.fill(toQColor(color, palette()));
    m_colors->insertItem(position, QIcon(swatch), colorItemLabel(color), int(color));
    return position;
}

void FontDialogWindow::fillColors()
{
    int current = -1;
    for (const auto &basic : basicColors()) {
        const int index = addColorItem(basic.value, m_colors->count());
        if (basic.value == m_opened.color)
            current = index;
    }
    // A colour outside the basic ones gets a row of its own, so that the opened colour can be
    // shown as selected.
    if (current < 0)
        current = addColorItem(m_opened.color, m_colors->count());
    // Stored without data on purpose: that is how colorActivated tells this entry from a real
    // colour.
    m_colors->addItem(QStringLiteral("その他の色..."));
    m_colors->setCurrentIndex(current);
    m_lastColorIndex = current;
}

// Offers the character sets of the selected face and selects the preferred one, or the first when
// it is not among them. The constructor keeps an unoffered set in the list; a change of face does
// not.
void FontDialogWindow::fillScripts(int preferredCharset, bool keepUnoffered)
{
    QList<int> charsets = faceCharsets(m_faces->currentItem() ? m_faces->currentItem()->text()
                                                              : m_opened.name);
    // The opened font's character set stays visible even where its face does not offer it.
    if (keepUnoffered && !charsets.contains(preferredCharset))
        charsets.append(preferredCharset);

    // Clearing loses the current selection, so the preferred set has to be read before this call;
    // faceChanged does so by passing it as the argument.
    m_scripts->clear();
    for (const int charset : charsets)
        m_scripts->addItem(scriptLabel(charset), charset);
    m_scripts->setCurrentIndex(qMax(0, int(charsets.indexOf(preferredCharset))));
}

int FontDialogWindow::currentCharset() const
{
    // The number stored with the item, not its label; an empty list gives 0.
    return m_scripts->currentData().toInt();
}

TColor FontDialogWindow::currentColor() const
{
    return TColor(m_colors->currentData().toInt());
}

void FontDialogWindow::faceChanged()
{
    // A face that offers the current script keeps it; another falls back to its first.
    fillScripts(currentCharset(), false);
    updateSample();
}

// Runs when the user confirms a row, be it a listed colour or the entry that opens the colour
// dialog. For the latter the box already shows that entry, so each way out must select a real
// colour row again.
void FontDialogWindow::colorActivated(int index)
{
    const bool custom = !m_colors->itemData(index).isValid();
    if (custom) {
        // Starts from the colour selected before, as the row just activated carries none.
        const QColor chosen = QColorDialog::getColor(
            toQColor(TColor(m_colors->itemData(m_lastColorIndex).toInt()), palette()), this,
            QStringLiteral("色の設定"));
        // Cancelled: back to the earlier row, with m_colorPicked left as it was.
        if (!chosen.isValid()) {
            m_colors->setCurrentIndex(m_lastColorIndex);
            return;
        }
        const TColor value = fromQColor(chosen);
        // A mixed colour that is already listed is selected again instead of being added twice.
        int found = m_colors->findData(int(value));
        // Inserted at the row of the entry that opened the dialog, which moves down by one and
        // stays last: if that entry was row 16, the new colour becomes row 16 and the entry row
        // 17.
        if (found < 0)
            found = addColorItem(value, index);
        m_colors->setCurrentIndex(found);
    }
    m_colorPicked = true;
    // Read from the box, not from index, because a mixed colour may have ended up on another row.
    m_lastColorIndex = m_colors->currentIndex();
    updateSample();
}

void FontDialogWindow::scriptActivated()
{
    // Set even if the script confirmed is the one already selected, and not reset while the window
    // lives.
    m_scriptPicked = true;
    updateSample();
}

void FontDialogWindow::sizeEdited()
{
    // While the box is empty, for instance between deleting "12" and typing "14", OK is disabled
    // and this slot leaves the sample alone; choice() would read the empty text as size 0.
    const bool acceptable = m_sizes->lineEdit()->hasAcceptableInput();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(acceptable);
    if (acceptable)
        updateSample();
}

void FontDialogWindow::updateSample()
{
    DialogChoice shown = choice();
    // Both flags are forced in this copy so that the sample follows the colour and script now
    // selected; the real flags, which decide the result on OK, stay untouched.
    shown.colorPicked = true;
    shown.scriptPicked = true;
    // Built from the opened font each time, so earlier samples leave nothing behind.
    const FontRecord font = applyFontDialogResult(m_opened, shown);
    m_sample->setFont(font.toQFont());
    // A copy, which takes effect only through setPalette. It also hides the dialog's palette()
    // method, hence this-> in the next line.
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, toQColor(font.color, this->palette()));
    m_sample->setPalette(palette);
    m_sample->setText(scriptSample(font.charset));
}
