#pragma once

#include <QString>

#include <memory>

class PtyDecoder;
struct Settings;

// `--simulate`: a decoder on a pseudo-terminal inside the program, so the
// timing can be seen working without hardware. Its cars are registered as
// riders in the data folder when they are not there yet (nothing else is
// touched). Returns null and the reason when the terminal cannot be opened.
std::unique_ptr<PtyDecoder> startSimulation(const QString &dataDir, QString *error);

// What a demo folder starts with, so the voice is heard: the name, the lap
// count and the lap time announced. For a folder with no settings file yet.
void demoAnnouncements(Settings &settings);
