/*
 * A dialog for the two report pictures kept in Settings: Img1 is the header picture and Img2 the
 * footer. Each picture gets a caption, an add button, a clear button and a fixed-size preview
 * label. The buttons write straight into the settings through setting() and then redraw the
 * preview. choose() decodes a file before taking it, so a file that does not load never replaces
 * the stored path. showPreview() loads again from the stored path, so a path that has stopped
 * loading shows as an error text instead of a picture.
 */
#include "ui/dialogs/tfimg.h"

#include "settings/settings.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/namedcontrols.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The picture formats of the report pictures that can be read here; a
// Windows metafile (wmf, emf) cannot, so it is not offered.
QString pictureFilter()
{
    // Only these suffixes are offered, and each one only when an installed image plugin reports it
    // as readable. A suffix with no reader is dropped from the filter.
    QStringList patterns;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char *suffix : {"bmp", "ico", "jpeg", "jpg", "png"})
        if (readable.contains(suffix))
            patterns << QStringLiteral("*.") + QLatin1String(suffix);
    return TFimg::tr("画像 (%1)").arg(patterns.join(u' '));
}

} // namespace

TFimg::TFimg(Settings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("TFimg"));
    setWindowTitle(tr("イメージ"));
    setFixedSize(724, 398);
    auto *layout = new QGridLayout(this);
    // Index 0 of both tables is the header picture and index 1 the footer; m_preview and setting()
    // follow the same order.
    const char *names[2][3] = {{"CuteButton2", "CuteButton4", "Image1"}, {"CuteButton3", "CuteButton5", "Image2"}};
    const QSize sizes[2] = {{703, 77}, {489, 60}};
    for (int i = 0; i < 2; ++i) {
        const bool header = i == 0;
        // Each picture uses three grid rows: caption and buttons on row 3*i, preview on row 3*i+1.
        // So the footer starts at row 3, and the close button sits alone on row 6.
        layout->addWidget(new QLabel(header ? tr("ヘッダー イメージ") : tr("フッター イメージ"), this), 3 * i, 0);
        auto *add = namedButton(this, names[i][0], tr("登録"));
        auto *clear = namedButton(this, names[i][1], tr("取消し"));
        layout->addWidget(add, 3 * i, 1);
        layout->addWidget(clear, 3 * i, 2);
        // Natural size, cut off at the panel's edges.
        m_preview[i] = new QLabel(this);
        m_preview[i]->setObjectName(QString::fromLatin1(names[i][2]));
        m_preview[i]->setFixedSize(sizes[i]);
        m_preview[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_preview[i]->setFrameShape(QFrame::Panel);
        m_preview[i]->setFrameShadow(QFrame::Sunken);
        layout->addWidget(m_preview[i], 3 * i + 1, 0, 1, 4, Qt::AlignLeft);
        // header is captured by value, so each lambda stays bound to its own picture after the
        // loop moves on. An empty file name means the dialog was cancelled, and the setting is
        // left as it was.
        connect(add, &QPushButton::clicked, this, [this, header] {
            const QString file = QFileDialog::getOpenFileName(this, tr("イメージ"), {}, pictureFilter());
            if (!file.isEmpty())
                choose(header, file);
        });
        connect(clear, &QPushButton::clicked, this, [this, header] { remove(header); });
        // The preview shows whatever the settings already hold when the dialog opens.
        showPreview(header);
    }
    auto *close = namedButton(this, "CuteButton1", QStringLiteral("×"));
    close->setStyleSheet(QStringLiteral("font-weight: bold; color: #c0a000;"));
    layout->addWidget(close, 6, 3, Qt::AlignRight);
    layout->setColumnStretch(3, 1);
    // Accepting applies nothing more, because every click has already changed the settings.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns a reference into Settings, so assigning to it or clearing it changes the stored path
// itself.
QString &TFimg::setting(bool header)
{
    return header ? m_settings.Img1 : m_settings.Img2;
}

void TFimg::showPreview(bool header)
{
    QLabel *preview = m_preview[header ? 0 : 1];
    const QString &file = setting(header);
    // Cleared first, so a removed or unreadable picture leaves no earlier pixmap behind.
    preview->clear();
    if (file.isEmpty())
        return;
    const QImage img = QImageReader(file).read();
    if (img.isNull())
        preview->setText(tr("%1 を読み込めません。").arg(file));
    else
        preview->setPixmap(QPixmap::fromImage(img));
}

bool TFimg::choose(bool header, const QString &file)
{
    QImageReader reader(file);
    // The whole image is decoded, not just its suffix checked, and errorString() of this same
    // reader gives the reason for a failure.
    if (reader.read().isNull()) {
        // The setting keeps its picture.
        tellOperator(this, tr("%1 は画像として読み込めません: %2").arg(file, reader.errorString()));
        return false;
    }
    // Stored before the preview is drawn, because showPreview() reads the path back from the
    // settings.
    setting(header) = file;
    showPreview(header);
    return true;
}

void TFimg::remove(bool header)
{
    // An empty path means no picture, and showPreview() then leaves the label blank.
    setting(header).clear();
    showPreview(header);
}
