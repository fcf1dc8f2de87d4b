#include "app/actionlist.h"

#include "platform/shortcut.h"

const ActionSpec kActionSpecs[8] = {
    {"act_MaxFont", ActionKind::Handler, "フォント", "最大フォント(&M)", "最大のフォントにする",
     scCtrl | 'M', "Enter"},
    {"FontEdit1", ActionKind::FontEdit, "フォント", "フォントの選択(&F)...", "フォントの選択",
     scCtrl | 'O', ""},
    {"FileExit1", ActionKind::FileExit, "ファイル", "終了(&X)", "終了|アプリケーションを終了する",
     0, ""},
    {"EditCopy1", ActionKind::EditCopy, "編集", "コピー(&C)",
     "コピー|選択範囲をクリップボードにコピー", scCtrl | 'C', ""},
    {"EditPaste1", ActionKind::EditPaste, "編集", "貼り付け(&P)",
     "貼り付け|クリップボードの内容を貼り付ける", scCtrl | 'V', ""},
    {"EditSelectAll1", ActionKind::EditSelectAll, "編集", "すべてを選択(&A)",
     "すべてを選択|ドキュメント全体を選択する", scCtrl | 'A', ""},
    {"act_Clear", ActionKind::Handler, "編集", "クリア(&E)", "文字列をクリアする", scCtrl | 'E', ""},
    {"act_Google", ActionKind::Handler, "ファイル", "Googleで検索(&G)", "", 0, ""},
};

void TAction::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit enabledChanged(on);
}

bool TAction::matches(int code) const
{
    return code != 0 && (shortCut == code || secondaryShortCuts.contains(code));
}

void TAction::update()
{
    if (onUpdate)
        setEnabled(onUpdate());
}

bool TAction::execute()
{
    update();
    if (!enabled() || !onExecute)
        return false;
    onExecute();
    return true;
}

TAction *ActionList::find(const QString &name) const
{
    for (TAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}
