// The results screen's information text: what it says, its font and colour,
// and its editing in place.
#include "ui/pages/resultspage.h"

#include "settings/infostyle.h"
#include "settings/settings.h"
#include "ui/colorref.h"
#include "ui/fonts.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

void ResultsPage::showInfoFont()
{
    QFont f = Fonts::pGothic();
    f.setFamily(m_settings.Infofont);
    if (m_settings.Infosize > 0)
        f.setPointSize(m_settings.Infosize);
    f.setBold(m_settings.Infobold == 1);
    f.setItalic(m_settings.Infoita == 1);
    m_info->setFont(f);
    m_info->setStyleSheet(QStringLiteral("QLabel#Label8 { background: white; color: %1; }")
                              .arg(fromColorRef(m_settings.Infocolor).name()));
    m_info->setText(shownInfoText());
}

QString ResultsPage::shownInfoText() const
{
    // A new folder's text is the program's hint, read in the program's
    // language; whatever the track wrote over it is shown as written.
    static const QString hint = Settings().InfoText;
    return m_settings.InfoText == hint ? tr("この部分は自由に書き換えが出来ます。文字上を右クリックしてください。")
                                       : m_settings.InfoText;
}

void ResultsPage::chooseInfoFont()
{
    bool ok = false;
    const QFont start = m_info->font();
    const QFont picked = QFontDialog::getFont(&ok, start, this, tr("フォント設定"));
    if (!ok)
        return;
    // The dialog offers the family the stored name resolved to here; unless
    // the operator picks another, the stored name (a Windows one) stays.
    if (picked.family() != QFontInfo(start).family())
        m_settings.Infofont = picked.family();
    m_settings.Infosize = qMax(0, picked.pointSize());
    const InfoStyle style = infoStyleOf(picked.bold(), picked.italic(), picked.underline(), picked.strikeOut());
    m_settings.Infobold = style.bold;
    m_settings.Infoita = style.italic;
    // Qt's font dialog has no colour; the text colour is asked right after.
    const QColor colour =
        QColorDialog::getColor(fromColorRef(m_settings.Infocolor), this, tr("フォント設定 - 文字の色"));
    if (colour.isValid())
        m_settings.Infocolor = toColorRef(colour);
    showInfoFont();
}

void ResultsPage::showInfoEditor(bool withLabelText)
{
    if (withLabelText)
        m_infoEditor->setText(m_info->text());
    m_infoEditor->show();
    m_infoEditor->raise();
    m_infoEditor->setFocus();
}

void ResultsPage::infoEntered()
{
    m_settings.InfoText = m_infoEditor->text();
    m_info->setText(shownInfoText());
    m_infoEditor->hide();
}
