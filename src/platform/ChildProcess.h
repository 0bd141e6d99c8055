#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// How the program starts other programs. A started program inherits no descriptor of this one
// beyond the standard three: the web engine, among others, opens its own without close-on-exec,
// and a child holding one keeps this program's pipes and sockets open after it has ended.
namespace ChildProcess {

// Prepares `process`, before it is started, so that its program sees only descriptors 0 to 2
// and runs in a process group of its own, which EndGroup ends with everything in it.
void Prepare(QProcess &process);
// Ends the started program at once together with whatever it started in its group, which
// would otherwise live on after it.
void EndGroup(QProcess &process);
// Starts `program` (a path) apart from this program, in a session of its own, with the standard
// descriptors of this one and no other; false when it could not be started.
bool StartDetached(const QString &program, const QStringList &arguments);

} // namespace ChildProcess
