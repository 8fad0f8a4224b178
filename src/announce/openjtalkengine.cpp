/*
 * Gives the phrase engine a shared Open JTalk backend built from a copy of the setup; each
 * synthesizer runs the setup's program.
 */
#include "announce/openjtalkengine.h"

OpenJTalkEngine::OpenJTalkEngine(const OpenJTalkSetup &setup, QObject *parent)
    : PhraseSpeechEngine(std::make_shared<OpenJTalkBackend>(setup), parent), m_setup(setup)
{
}

Synthesizer *OpenJTalkBackend::makeSynthesizer(QObject *parent) const
{
    return new ProcessSynthesizer(m_setup.program, parent);
}
