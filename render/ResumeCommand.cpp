/*
 * Continues a frame folder from the definition stored in it: the command recorded there picks the
 * zoom or the sequence renderer, with any command but Zoom taken as a sequence, and a folder
 * without a definition is refused.
 */
#include "render/Commands.h"

#include "render/Compute.h"
#include "render/FrameFolder.h"
#include "base/Translation.h"

int ResumeFrames(const TRenderArgs& a)
{
    const QString folder = Native(a.Output);
    const std::optional<TFolderDefinition> definition = FolderDefinitionOf(folder);
    if (!definition)
        throw EUsageError(Tr("ResumeCommand",
                             "フォルダー '%1' にはコマの定義（%2）がありません。最初は sequence か zoom "
                             "で始めてください")
                              .arg(folder, QString::fromLatin1(kFolderDefinitionName)));
    return definition->Command == TFolderCommand::Zoom ? RenderZoomFrames(a, *definition)
                                                       : RenderSequenceFrames(a, *definition);
}
