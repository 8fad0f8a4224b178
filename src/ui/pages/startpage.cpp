/*
 * Builds the start page: a centred title above a live-view panel that holds a QR code and the
 * address text, and keeps that panel in step with the web view. The constructor lays out the
 * widgets and, when a web view is given, connects its switched signal. It then calls showLiveView
 * once, so the panel starts in the right state before any switch happens.
 */
#include "ui/pages/startpage.h"

#include "ui/fonts.h"
#include "ui/qrview.h"
#include "web/webview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// About 6 cm on a laptop screen: a phone reads it from a step away.
constexpr int kCodeSide = 240;
} // namespace

StartPage::StartPage(WebView *web, QWidget *parent) : TimingPage(PageId::Start, parent), m_web(web)
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *title = new QLabel(QStringLiteral("Kyte Practice"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Fonts::pGothic(28, QFont::Bold));

    m_live = new QWidget(this);
    m_live->setObjectName(QStringLiteral("PLweb"));
    m_code = new QrView(m_live);
    m_code->setObjectName(QStringLiteral("IMwebqr"));
    // The code is fixed at this square size, whatever room the layout offers.
    m_code->setFixedSize(kCodeSide, kCodeSide);
    auto *caption = new QLabel(tr("ライブ表示 (LAN)"), m_live);
    caption->setFont(Fonts::pGothic(16, QFont::Bold));
    auto *hint = new QLabel(
        tr("スマートフォンのカメラで読み取るか、アドレスを入力すると、通過・ランキング・自分のラップを見られます。"),
        m_live);
    hint->setFont(Fonts::pGothic(11));
    hint->setWordWrap(true);
    hint->setMinimumWidth(380);
    m_address = new QLabel(m_live);
    m_address->setObjectName(QStringLiteral("LBwebaddr"));
    m_address->setFont(Fonts::pGothic(18, QFont::Bold));
    // The address can be selected with the mouse, so it can be copied.
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *text = new QVBoxLayout;
    text->addStretch(1);
    text->addWidget(caption);
    text->addWidget(hint);
    text->addSpacing(8);
    text->addWidget(m_address);
    text->addStretch(1);
    auto *row = new QHBoxLayout(m_live);
    row->addStretch(1);
    row->addWidget(m_code);
    row->addSpacing(16);
    row->addLayout(text);
    row->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 1);
    layout->addWidget(m_live);
    layout->addStretch(1);
    // With no web view there is nothing to follow, and showLiveView keeps the panel hidden for
    // good.
    if (m_web)
        connect(m_web, &WebView::switched, this, &StartPage::showLiveView);
    showLiveView();
}

void StartPage::showLiveView()
{
    // When the view is off or there is no web view, both texts are emptied as well as the panel
    // hidden. Several addresses are shown one per line.
    const bool on = m_web && m_web->isOn();
    m_code->setText(on ? m_web->pageUrl() : QString());
    m_address->setText(on ? m_web->addresses().join(u'\n') : QString());
    m_live->setVisible(on);
}
