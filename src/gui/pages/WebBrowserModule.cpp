#include "gui/pages/WebBrowserModule.h"

#include "core/app/ModuleLoader.h"

#include <QGuiApplication>
#include <QOpenGLContext>

// Qt's own setter of the context every OpenGL context of the program shares
// with; the browser engine uses it in the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace WebBrowserModule {

namespace {

// The browser engine draws its pages through an OpenGL context shared with
// the windows. Loaded before the application object, it would have that
// context made at the start of every run; loaded later, it finds it made
// here, as its own start-up would make it, and starts without complaint.
void ShareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    // Widgets that draw through OpenGL (the browser's) share with it when
    // this is set. Qt warns that it belongs before the application object,
    // which is what made the context at every start; here it comes with the
    // context it stands for, as the engine's own late start sets it.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
        if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")) && previous)
            previous(type, where, text);
    });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
}

} // namespace

const CWebBrowserModule* Load(QString& error) {
    static const bool shared = (ShareOpenGLContexts(), true);
    Q_UNUSED(shared);
    return ModuleLoader::Load<CWebBrowserModule>(kFileName, kEntry, kVersion, error);
}

} // namespace WebBrowserModule
