/*
 * Creates the program's windows behind global pointers and takes them down again. CreateForms
 * needs the application object, since the icon is built from pixmaps; it makes the frame before
 * the dialogs and installs the two starters last. DestroyForms deletes in the reverse order of
 * creation, so the frame outlives the dialogs.
 */
#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

#include "app/AboutBox.h"
#include "app/CalcSpec.h"
#include "app/GoTo.h"
#include "app/Main.h"
#include "app/ProgramPicture.h"
#include "color/ColorDialog.h"
#include "color/UniColorDialog.h"
#include "playback/LoadSequence.h"
#include "sequence/PicCntDialog.h"
#include "sequence/PicCntDialog2.h"
#include "sequence/SequenceProgress.h"
#include "sequence/ZoomVideo.h"

void CreateForms()
{
    // The program's own icon for every window, instead of the toolkit's logo.
    QApplication::setWindowIcon(MakeApplicationIcon());
    frmMain = new TfrmMain();
    frmCalcSpec = new TfrmCalcSpec();
    frmColorDialog = new TfrmColorDialog();
    frmUniColorDialog = new TfrmUniColorDialog();
    frmPicCntDialog = new TfrmPicCntDialog();
    frmPicCntDialog2 = new TfrmPicCntDialog2();
    frmAboutBox = new TfrmAboutBox();
    frmLoadSequence = new TfrmLoadSequence();
    frmGoTo = new TfrmGoTo();
    InstallSequenceStarter();
    InstallZoomVideoStarter();
}

void DestroyForms()
{
    // Each dialog's pointer is cleared right after its delete, so code run by a later destructor
    // finds null there, not a dangling pointer.
    delete frmGoTo;
    frmGoTo = nullptr;
    delete frmLoadSequence;
    frmLoadSequence = nullptr;
    delete frmAboutBox;
    frmAboutBox = nullptr;
    delete frmPicCntDialog2;
    frmPicCntDialog2 = nullptr;
    delete frmPicCntDialog;
    frmPicCntDialog = nullptr;
    delete frmUniColorDialog;
    frmUniColorDialog = nullptr;
    delete frmColorDialog;
    frmColorDialog = nullptr;
    delete frmCalcSpec;
    frmCalcSpec = nullptr;
    delete frmMain;
}
