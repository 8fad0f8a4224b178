#pragma once

#include <QDialog>

class QLabel;
struct Settings;

// "イメージ": the header and footer pictures of the reports (`Img1`, `Img2`),
// each with its preview, "登録" and "取消し". The settings change at once.
class TFimg : public QDialog {
    Q_OBJECT
public:
    explicit TFimg(Settings &settings, QWidget *parent = nullptr);

    // Takes `file` as the picture when it loads, and says why not otherwise.
    bool choose(bool header, const QString &file);
    void remove(bool header);

private:
    void showPreview(bool header);
    QString &setting(bool header);

    Settings &m_settings;
    QLabel *m_preview[2];
};
