#include "questionpicture.h"

#include "questions/shownnet.h"
#include "questions/test.h"
#include "workbench/pages/questionpage.h"
#include "workbench/picture/pictureexport.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <memory>

namespace {

// Pictures need fonts and painting, so a QGuiApplication; a shell has no screen, so it runs
// offscreen unless the user chose a platform.
std::unique_ptr<QGuiApplication> HeadlessApplication()
{
    if (QGuiApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvane-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Qt's notes about the environment (no runtime folder, no session) are no concern of a shell
// user; what goes wrong with the picture itself comes back as the command's error.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

std::u16string ExportQuestionPicture(const CPNTest& test, CPNQuestion& question, bool solution,
                                     const std::string& format, const std::string& path, double scale)
{
    const std::optional<PictureFormat> picture = PictureFormatFromName(format);
    if (!picture)
        return u"Neznámy formát obrázka.";
    qInstallMessageHandler(QuietMessages);
    const std::unique_ptr<QGuiApplication> application = HeadlessApplication();

    // The teacher's solution view is edit mode with the solution shown.
    const PageMode mode{solution, solution, test.IsOpen()};
    QuestionPage page;
    PageScene scene;
    scene.hasQuestion = true;
    scene.net = NetShown(question, mode.showSolution, mode.editMode, mode.testOpen);
    scene.questionPage = [&page, &question, mode](Canvas& canvas) { page.Draw(canvas, question, mode); };
    return ExportPagePicture(scene, *picture, path, scale);
}
