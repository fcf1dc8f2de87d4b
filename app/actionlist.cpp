/*
 * Holds the table of the main window's actions and the behaviour of one action built from a row.
 * Texts and shortcuts come from the row, while execute() first refreshes the enabled state through
 * onUpdate and then runs onExecute. A change of that state goes out as enabledChanged, which menu
 * entries follow. Row order matters, since lookup by Command and shortcut matching both go by
 * position.
 */
#include "app/actionlist.h"

#include "app/tfrm_main.h"
#include "platform/shortcut.h"

namespace {
template <std::size_t N>
constexpr bool inCommandOrder(const ActionSpec (&rows)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (std::size_t(rows[i].command) != i)
            return false;
    return true;
}
} // namespace

std::span<const ActionSpec, kCommandCount> Tfrm_Main::actionSpecs()
{
    using W = Tfrm_Main;
    static constexpr ActionSpec rows[] = {
        {Command::act_MaxFont, "act_MaxFont", "フォント", "最大フォント(&M)", "最大のフォントにする",
         scCtrl | 'M', "Enter", &W::act_MaxFontExecute, nullptr},
        {Command::FontEdit1, "FontEdit1", "フォント", "フォントの選択(&F)...", "フォントの選択",
         scCtrl | 'O', "", &W::FontEdit1Execute, nullptr},
        {Command::FileExit1, "FileExit1", "ファイル", "終了(&X)", "終了|アプリケーションを終了する",
         0, "", &W::FileExit1Execute, nullptr},
        {Command::EditCopy1, "EditCopy1", "編集", "コピー(&C)",
         "コピー|選択範囲をクリップボードにコピー", scCtrl | 'C', "", &W::EditCopy1Execute,
         &W::EditCopy1Update},
        {Command::EditPaste1, "EditPaste1", "編集", "貼り付け(&P)",
         "貼り付け|クリップボードの内容を貼り付ける", scCtrl | 'V', "", &W::EditPaste1Execute,
         &W::EditPaste1Update},
        {Command::EditSelectAll1, "EditSelectAll1", "編集", "すべてを選択(&A)",
         "すべてを選択|ドキュメント全体を選択する", scCtrl | 'A', "", &W::EditSelectAll1Execute,
         &W::EditSelectAll1Update},
        {Command::act_Clear, "act_Clear", "編集", "クリア(&E)", "文字列をクリアする", scCtrl | 'E', "",
         &W::act_ClearExecute, nullptr},
        {Command::act_Google, "act_Google", "ファイル", "Googleで検索(&G)", "", 0, "",
         &W::act_GoogleExecute, &W::act_GoogleUpdate},
    };
    // ActionList finds an action by using its Command as an index, so FileExit1, whose value is 2,
    // must be rows[2]; a missing or misplaced row stops the build here.
    static_assert(std::size(rows) == kCommandCount && inCommandOrder(rows));
    return rows;
}

TAction::TAction(const ActionSpec &row, QObject *parent)
    : QObject(parent),
      category(QString::fromUtf8(row.category)),
      caption(QString::fromUtf8(row.caption)),
      hint(QString::fromUtf8(row.hint)),
      shortCut(row.shortCut)
{
    setObjectName(QString::fromLatin1(row.name));
    if (*row.secondaryShortCuts)
        secondaryShortCuts.append(textToShortCut(QString::fromUtf8(row.secondaryShortCuts)));
}

void TAction::setEnabled(bool on)
{
    // Silent when nothing changes, so listeners hear real changes only.
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit enabledChanged(on);
}

bool TAction::matches(int code) const
{
    // Code 0 means no shortcut; without the test it would match FileExit1, whose shortCut is 0.
    return code != 0 && (shortCut == code || secondaryShortCuts.contains(code));
}

void TAction::update()
{
    if (onUpdate)
        setEnabled(onUpdate());
}

bool TAction::execute()
{
    // A shortcut can arrive with no menu opened since the state last changed, so ask again first.
    update();
    if (!enabled() || !onExecute)
        return false;
    onExecute();
    return true;
}
