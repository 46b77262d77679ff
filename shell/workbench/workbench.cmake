# The workbench: the window over the history that the 长尾挖掘 page opens, with its panels and
# models, its painted chart and its title builder, part of the window's library.
target_sources(queyu_shell PRIVATE
    workbench/AlertsPanel.cpp
    workbench/BluePanel.cpp
    workbench/ChangeModel.cpp
    workbench/ChangesPanel.cpp
    workbench/ChartLayout.cpp
    workbench/ChartPainter.cpp
    workbench/ChartScale.cpp
    workbench/ChartWidget.cpp
    workbench/CutMendDialog.cpp
    workbench/DataChooser.cpp
    workbench/HistoryFollower.cpp
    workbench/NewWordsPanel.cpp
    workbench/RadarModel.cpp
    workbench/RadarPanel.cpp
    workbench/RootWordModel.cpp
    workbench/RootsByData.cpp
    workbench/RootsPanel.cpp
    workbench/RunContents.cpp
    workbench/RunContinuation.cpp
    workbench/RunListModel.cpp
    workbench/RunWords.cpp
    workbench/RunsPanel.cpp
    workbench/SparklineDelegate.cpp
    workbench/TablePlace.cpp
    workbench/TitleBox.cpp
    workbench/TitleBuilderPanel.cpp
    workbench/TitleCheckText.cpp
    workbench/WatchDialog.cpp
    workbench/WatchRunQueue.cpp
    workbench/WatchesPanel.cpp
    workbench/WindowFit.cpp
    workbench/WordListEditor.cpp
    workbench/WorkbenchLauncher.cpp
    workbench/WorkbenchTasks.cpp
    workbench/WorkbenchWindow.cpp
    workbench/WorkbenchWords.cpp
)
target_include_directories(queyu_shell PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/workbench")
