/*
 * Shows a page's caption centred in a label, and names the page TabSheet followed by its numeric
 * id.
 */
#include "ui/pages/placeholderpage.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(PageId id, const QString &caption, QWidget *parent) : TimingPage(id, parent)
{
    setObjectName(QStringLiteral("TabSheet%1").arg(static_cast<int>(id)));
    auto *label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
