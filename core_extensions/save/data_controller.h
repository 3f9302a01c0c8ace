#pragma once
// The one place a data type is saved and loaded: `DataController<Progress>::Instance().Load()`. It keeps no
// copy of the data; every Load hands the caller a new object. Drive it from one thread: nothing in it is
// locked, and the concurrent variants only hand the file work to a worker while the caller waits.
//
// Log lines (information): "DataController is already initialized." when Initialize comes a second time,
// and "DataController is not initialized, initializing with Json save type" when Save, Load, Delete or a
// concurrent variant comes first. Failures of the savers pass to the caller unchanged.

#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "core_extensions/save/binary_saver.h"
#include "core_extensions/save/detail/save_file.h"
#include "core_extensions/save/i_saver.h"
#include "core_extensions/save/json_saver.h"
#include "core_extensions/save/save_type.h"
#include "engine/core/log.h"

namespace CoreExtensions {

template <SaveData T>
class DataController {
public:
    // Created on first use and kept for the life of the process.
    static DataController& Instance() {
        static DataController instance;
        return instance;
    }
    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    // The first call chooses the saver; later calls only log, and the saver in force stays.
    void Initialize(SaveType saveType) {
        if (isInitialized) {
            engine::Log::Info("DataController is already initialized.");
            return;
        }
        isInitialized = true;
        InitSaver(saveType);
    }
    // Replaces the saver whatever the state, without a log line and without initializing: a controller
    // that nobody initialized still switches to a fresh JsonSaver at its next Save, Load or Delete.
    void ForceInitialize(SaveType saveType) { InitSaver(saveType); }

    void Save(const T* data) {
        InitializationCheck();
        dataSaver->Save(data);
    }
    void Save(const T& data) { Save(&data); }
    T Load() {
        InitializationCheck();
        return dataSaver->Load();
    }
    void Delete() {
        InitializationCheck();
        dataSaver->Delete();
    }

    // As Save, with the file work on a worker thread while this one waits. A failure is not raised: the
    // saver has logged it, or the worker logs it ("SaveConcurrent failed due to: ...").
    void SaveConcurrent(const T* data) {
        SaveHolder holder{this, data};
        InitializationCheck();
        std::thread worker(&DataController::SaveThreadStart, &holder);
        worker.join();
    }
    void SaveConcurrent(const T& data) { SaveConcurrent(&data); }
    // As Load, with the file work on a worker thread while this one waits. On failure the result is a
    // freshly constructed object on which Init() was not called.
    T LoadConcurrent() {
        LoadHolder holder{this, std::nullopt};
        InitializationCheck();
        holder.result.emplace();
        std::thread worker(&DataController::LoadThreadStart, &holder);
        worker.join();
        return std::move(*holder.result);
    }

private:
    DataController() = default;

    struct SaveHolder {
        DataController* controller;
        const T* data;
    };
    struct LoadHolder {
        DataController* controller;
        std::optional<T> result;
    };

    static void SaveThreadStart(SaveHolder* holder) {
        detail::RunOnWorker("SaveConcurrent",
                            [holder] { holder->controller->dataSaver->Save(holder->data); });
    }
    static void LoadThreadStart(LoadHolder* holder) {
        detail::RunOnWorker("LoadConcurrent",
                            [holder] { holder->result = holder->controller->dataSaver->Load(); });
    }

    // Anything but Binary falls back to Json. The old saver goes; its file stays on disk.
    void InitSaver(SaveType saveType) {
        if (saveType == SaveType::Binary) {
            dataSaver = std::make_unique<BinarySaver<T>>();
        } else {
            dataSaver = std::make_unique<JsonSaver<T>>();
        }
    }
    void InitializationCheck() {
        if (!isInitialized) {
            engine::Log::Info("DataController is not initialized, initializing with Json save type");
            Initialize(SaveType::Json);
        }
    }

    std::unique_ptr<ISaver<T>> dataSaver;
    bool isInitialized = false;
};

}  // namespace CoreExtensions
