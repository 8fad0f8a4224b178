#include "ui/pages/startpage.h"

#include "ui/fonts.h"

#include <QLabel>
#include <QVBoxLayout>

StartPage::StartPage(QWidget *parent) : TimingPage(PageId::Start, parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *title = new QLabel(QStringLiteral("Kyte Practice"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Fonts::pGothic(28, QFont::Bold));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
}
